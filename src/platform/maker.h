#pragma once
// The services a window holds one or more of (ports, players, printers) come
// from a maker: the real kind, unless a test installed a maker of doubles.

#include <functional>
#include <memory>

namespace platform {

template<class Service> using Maker = std::function<std::unique_ptr<Service>()>;

// The maker a test installed for a kind of service; empty for the real kind.
template<class Service> Maker<Service>& installedMaker()
{
    static Maker<Service> maker;
    return maker;
}

template<class Service, class Real> std::unique_ptr<Service> makeService()
{
    const Maker<Service>& installed = installedMaker<Service>();
    return installed ? installed() : std::make_unique<Real>();
}

} // namespace platform
