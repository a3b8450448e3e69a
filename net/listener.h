// The storage listener: the workstation's C-STORE and C-ECHO provider on the
// local AE's port. It serves one association at a time on a thread of its
// own and hands the files stored during each association to the caller in
// one batch when the association ends.
#pragma once

#include "net/local_ae.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace qd::net {

class ListenerScp;

// A station allowed to send. An empty host accepts the AE title from any
// address; a host name is compared by its resolved addresses.
struct AllowedPeer
{
    std::string aeTitle;
    std::string host;
};

// Who may open an association. The called AE title must always be the local
// one. With an empty peer list any calling AE title and address is accepted:
// listenerAcceptsAnyPeer then says so, for the panel to show
// openListenerNotice().
struct ListenerAccess
{
    std::vector<AllowedPeer> peers;
    // Called on the listener thread with one Portuguese line for each refused
    // association (may be empty).
    std::function<void(const std::string& line)> refused;
};

// The caller's single owner of one listener (empty, idle, running or ended).
// Release it with destroyListener; the destructor does so as a last resort.
class ListenerHandle
{
public:
    ListenerHandle() = default;
    ~ListenerHandle();
    ListenerHandle(const ListenerHandle&) = delete;
    ListenerHandle& operator=(const ListenerHandle&) = delete;

    bool empty() const { return listener_ == nullptr; }

private:
    friend struct ListenerSlot;
    ListenerScp* listener_ = nullptr;
};

using ListenerBatch = std::function<void(std::vector<std::filesystem::path> files)>;

// Stores a new idle listener in an empty handle.
void createListener(ListenerHandle& handle);

// Stops and replaces any listener in the handle, probes the port and starts
// the new one. True when its thread still runs 500 ms after the launch;
// otherwise false with the reason in *error (when given). The batch callback
// runs on the listener thread after each association that stored files, with
// the paths in storage order; it must hand the batch on and return. Every
// stored file is also listed in the receive folder's pending list
// (received_journal.h) before the sender is told it was stored.
bool startListener(ListenerHandle& handle, const LocalAe& local, const std::filesystem::path& folder,
                   ListenerBatch callback, std::string* error, const ListenerAccess& access = {});

// Stops the listener and waits for its thread. An association in progress
// is cut after the object being received (the sender may resend the rest);
// its batch is delivered before this returns. The listener stays in the
// handle. Idle: about one second.
void stopListener(ListenerHandle& handle);

// stopListener, then deletes the listener and empties the handle.
void destroyListener(ListenerHandle& handle);

bool isListenerRunning(const ListenerHandle& handle);

// True when the running or ended listener was started without an allow-list.
bool listenerAcceptsAnyPeer(const ListenerHandle& handle);

// The sentence the panel shows while the listener accepts any station.
std::string openListenerNotice();

} // namespace qd::net
