#pragma once
// `drawshow serve` and `drawshow join`: a screen of the framework shown to players on other
// machines through the transport. The server runs the screen and writes what happens to standard
// output ("serving: port 6667", "joined: player 1", "sent: player 1, screen <fingerprint>",
// "chosen: Save", "left: player 1"); a player shows what the server sends and sends back what it
// clicks ("joined: 127.0.0.1", "shown: screen <fingerprint>", "clicked: Save"). The fingerprint
// sums up the pixels on the screen, so equal fingerprints mean equal pictures.

// Serves until Escape or closing the window; without a window, until its last player has left.
// The exit code.
int run_network_server();

// Joins the server at `address` (dotted), or with null the first server that answers a request
// for servers. Ends when the server goes, on Escape or closing the window, or, without a window,
// once the scripted input is used up. The exit code.
int run_network_client(const char* address);
