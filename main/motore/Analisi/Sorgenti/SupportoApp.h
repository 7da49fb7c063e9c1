#pragma once
#include "motore/Analisi/StatoCorsa.h"
// ~/Library/Application Support: Adobe's media cache, the data of apps that
// are gone (to the Trash, never recommended), large folders of no app that can
// be told, and the web-engine caches inside the data of the others.
namespace velto {


void guardaSupportoApp(const ContestoCorsa& corsa, const AppDellaCorsa& installate, VociDellaCorsa& voci);
// At most one item: the media cache of Adobe's video and audio programs.
void guardaCacheAdobe(const ContestoCorsa& corsa, VociDellaCorsa& voci);

}  // namespace velto
