#pragma once
// ~/Library/Application Support: Adobe's media cache, the data of apps that
// are gone (to the Trash, never recommended), large folders of no app that can
// be told, and the web-engine caches inside the data of the others.
namespace velto {

class AnalisiProfonda;

void guardaSupportoApp(AnalisiProfonda& analisi);
// At most one item: the media cache of Adobe's video and audio programs.
void guardaCacheAdobe(AnalisiProfonda& analisi);

}  // namespace velto
