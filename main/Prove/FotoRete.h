#pragma once
// "--rete-foto": the network side of the menu-bar panel rendered off screen,
// with no speed test and during one ("ferma", "misura"), light then dark:
// the whole panel on its rounded card, and the internet and connected-devices
// panels side by side at 1000 and 1600 points. Twelve pictures at twice their
// size in points, then the process ends.
namespace velto::Prove {

class ArgomentiProve;

// The dispatcher's entry: true when the switch and its folder were given.
bool avviaFotoRete(const ArgomentiProve& argomenti);

}  // namespace velto::Prove
