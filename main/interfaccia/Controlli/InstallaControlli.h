#pragma once
// Wires the general check into the app: the observable model sits below the
// pages, and this is where the check's pages, sounds and services join it.
#include "motore/Controlli/MotoreControlli.h"

namespace velto {

// The check's sounds: its cues, its breathing loop while a whole check runs,
// and the loop's pitch following the check's progress.
void collegaSuoniDelControllo(ServiziControlli& servizi);

// Hands the shared controller to the window: its state to the shell's page
// rules, its page-switch actions, and the Space, Security and Performance pages.
void installaControlli();

}  // namespace velto
