#include "mainwin/form1.h"

namespace mainwin {

std::vector<platform::ControlSpec> form1DesignTable()
{
    using namespace platform;
    std::vector<ControlSpec> t;
    t.push_back(textBox("txtCall").at(1000, 3000, 1500, 300).maxLen(12).tab(2));
    return t;
}

} // namespace mainwin
