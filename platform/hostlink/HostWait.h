#pragma once
// Waiting for the answer of a call on the host link while still serving the other side's nested calls.
#include <QDBusPendingCall>

#include <functional>

// Returns when Call has its answer (or its error). Between runs before every wait for more events: it
// handles the incoming calls that may run while a send is open (the peer's nested blocks). Qt events are
// processed meanwhile, so the bus keeps delivering; the window layer only queues input during that time.
void WaitForHostReply(QDBusPendingCall& Call, const std::function<void()>& Between);
