// Loopback ports for tests that start a server in another process: a free port, and whether one listens.
#pragma once

// A port on 127.0.0.1 that no socket holds at the moment of the call and that no earlier call of this process
// returned (starts the socket layer once).
int FreeLoopbackPort();
// True when a connection to 127.0.0.1:nPort is accepted.
bool LoopbackAccepts(int nPort);
