// Single-instance hand-over: a second start without paths passes its launch
// link to the running instance of the same user over a local socket kept in a
// folder only that user can reach.
#pragma once

#include <QString>

#include <sys/types.h>

class QLocalServer;

namespace qd::app {

class OpenEventFilter;

// "OrvanePro-", "teste-" in a test copy, then the user name (USER, else
// USERNAME; the numeric user id when neither gives a name).
QString instanceSocketName();
// The per-user folder of the socket: XDG_RUNTIME_DIR when it is a folder of
// this user, else "~/.cache/orvane-pro/run" (made 0700). Empty when no
// private folder can be had.
QString instanceSocketFolder();
// Full path of the socket; empty when there is no private folder.
QString instanceSocketPath();

// Makes folder (and parents) and checks it is a real folder of this user,
// mode 0700. False for a folder owned by someone else or a symbolic link.
bool ensurePrivateFolder(const QString& folder);

// User id of the process at the other end of a connected local socket;
// (uid_t)-1 when the kernel cannot tell.
uid_t peerUid(qintptr socketDescriptor);

// Client side: true when a running instance of this user took the message.
// False when nobody answered in 500 ms, the other end is not this user, or
// the message could not be written in 1 s.
bool handOverToRunningInstance(const QString& message);

// Server side: removes a stale socket and listens, user-only. The result says
// whether hand-overs can reach this process.
bool listenForInstances(QLocalServer& server);

// Receiving side: each connection of this user is read when its client
// disconnects and the text goes to filter.handleOpen; others are dropped.
void connectInstanceReceiver(QLocalServer& server, OpenEventFilter& filter);

} // namespace qd::app
