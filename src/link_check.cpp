// Nothing of its own: the library under check is linked in whole beside it
// (see quenda_library in CMakeLists.txt).
