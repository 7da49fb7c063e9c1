#include "Prove/SondaTasti.h"

#include <QPointer>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "Prove/AiutiProve.h"
#include "Prove/ArgomentiProve.h"
#include "Prove/FinestreProve.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "Prove/Motore/EsempiControllo.h"
#include "interfaccia/FinestraVetro/FinestraSagomata.h"
#include "motore/Finestra/NomiStatoLavori.h"

// Qt's own way of offering a key to a window's shortcuts before the key goes
// to the focused view (the test library declares it the same way): true when
// a shortcut took it.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);
QT_END_NAMESPACE

namespace velto::Prove {
namespace {


ulong adessoMs() {
    return static_cast<ulong>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

// The window made key and in front, then the key offered as a shortcut.
bool offriEsc(QWidget* finestra) {
    finestra->show();
    finestra->raise();
    finestra->activateWindow();
    return qt_sendShortcutOverrideEvent(finestra, adessoMs(), Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"),
                                        false, 1);
}

void sondaTasti(const std::string& file) {
    QPointer<FinestraSagomata> finestra = apriFinestraProve(false);
    rendiVisibile(finestra, [finestra, file] {
        quandoFerme("sonda-tasti", [finestra, file] {
            MotoreControlli& m = Controlli::condiviso().motore();
            riempiDiEsempio(m);
            if (m.riordino().rifinitura() != Rifinitura::conferma) m.riordino().impostaRifinitura(Rifinitura::conferma);
            // What the confirmation and the key set off is queued: the window settles before each look.
            quandoFerme("sonda-tasti-conferma", [finestra, file] {
                const std::string prima(nomeRifinitura(Controlli::condiviso().motore().riordino().rifinitura()));
                const bool preso = finestra && offriEsc(finestra);
                quandoFerme("sonda-tasti-esc", [finestra, file, prima, preso] {
                    const std::string dopo(nomeRifinitura(Controlli::condiviso().motore().riordino().rifinitura()));
                    scriviRighe({"prima: " + prima + " · Esc preso: " + (preso ? "true" : "false") + " · dopo: " + dopo},
                                file, ACapoFinale::si);
                    if (finestra) finestra->close();
                    std::fflush(nullptr);
                    std::_Exit(0);
                });
            });
        });
    });
}

}  // namespace

bool avviaSondaTasti(const ArgomentiProve& a) {
    const auto file = a.dopo("--sonda-tasti");
    if (!file) return false;
    QTimer::singleShot(0, [f = *file] { sondaTasti(f); });
    return true;
}

}  // namespace velto::Prove
