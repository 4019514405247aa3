#pragma once

// Private to the sim layer: what a simulator's client is, and what the link gives it. Asio stays
// inside the layer; nothing above it includes this header.

#include "common/UtcClock.h"
#include "sim/SimLink.h"

#include <asio.hpp>
#include <functional>
#include <string>
#include <vector>

namespace pimalorvesta {

// The link as its client sees it, on the link's own thread: the loop the client runs its sockets and
// timers in, the settings, and where it hands what it hears and what goes wrong. Everything handed
// over here is taken by the window's Poll() under the link's lock.
class LinkContext {
public:
    virtual ~LinkContext() = default;

    virtual asio::io_context& Io() = 0;
    virtual const SimLinkSettings& Settings() const = 0;

    // A sample heard: the link is connected.
    virtual void Heard(SimSample sample) = 0;
    // Why nothing is heard at the moment, as far as the client can tell.
    virtual void SetProblem(LinkProblem problem) = 0;
    // Nothing is heard any more, for that reason: a connected link is lost.
    virtual void Lost(LinkProblem why) = 0;
    virtual void Count(std::uint64_t LinkCounters::*counter, std::uint64_t by = 1) = 0;
    // The simulator's address as in use.
    virtual void SetPeer(const std::string& address) = 0;

    // Finds a host's addresses and hands them to done on the link's thread; none when the name is
    // unknown. A name is looked up on a thread of its own, since the resolver cannot be interrupted,
    // and its answer is dropped when the link has ended meanwhile.
    virtual void LookUp(const std::string& host,
                        std::function<void(const std::vector<asio::ip::address>&)> done) = 0;
};

// Listens to one simulator through the link's context. Both calls come on the link's thread.
class SimClient {
public:
    virtual ~SimClient() = default;

    virtual void Start() = 0;
    // Cancels everything under way. The link then runs its loop until every cancelled operation has
    // come back, since Windows may still write into a client's buffer until then.
    virtual void Stop() = 0;
};

} // namespace pimalorvesta
