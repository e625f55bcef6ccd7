#pragma once
// The services the program has one of (the clock, the screen, the settings
// store, the prompts, the random source): the real one, unless a test
// installed a double.

namespace platform {

// The double installed for `Service` (not owned); null while the real one
// serves.
template<class Service> Service*& installedDouble()
{
    static constinit Service* installed = nullptr;
    return installed;
}

// The installed double, else `real`.
template<class Service> Service& installedOr(Service& real)
{
    Service* installed = installedDouble<Service>();
    return installed ? *installed : real;
}

} // namespace platform
