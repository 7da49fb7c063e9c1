#pragma once
// The icons of the apps the uninstaller lists: a bundle's icon file, a desktop
// entry's Icon= through the icon theme (or the file it names). They are
// decoded off the interface thread into one cache keyed by path and side,
// which the uninstaller empties when it closes; the views only look them up.
#include <QImage>

#include <functional>
#include <string>
#include <vector>

#include "motore/Disinstalla/AppDaTogliere.h"

namespace velto {

// Decodes the app's icon at twice the side in points; a null image when it has none.
QImage decodificaIconaApp(const AppDaTogliere& app, double latoPunti);

// Blocking: decodes into the cache every icon not there yet. Off the interface thread.
void disegnaIconeApp(const std::vector<AppDaTogliere>& app, double latoPunti);

// The cached icon; a null image when it is not decoded yet or the app has none.
// `decodificata` tells the two apart.
QImage iconaPronta(const std::string& percorso, double latoPunti, bool* decodificata = nullptr);

// Decodes one missing icon on a thread of its own and then runs `pronta` on
// the interface thread; nothing when it is cached or already on its way.
void chiediIconaApp(const AppDaTogliere& app, double latoPunti, std::function<void()> pronta);

// Whether an icon asked for is still being decoded (a view drawn now shows its placeholder).
bool iconeAppInArrivo();

void svuotaIconeApp();

// How many icons were decoded on the interface thread so far: none should be.
int decodificheSulFiloPrincipale();

}  // namespace velto
