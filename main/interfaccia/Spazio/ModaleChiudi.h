#pragma once
// The close-apps dialog: which apps must quit before their files can go, the
// state of each while they close, and the three ways on. Everything it shows
// and does is the shared check's close-apps step.
#include <QWidget>

namespace velto {

class Controlli;

class ModaleChiudi final : public QWidget {
    Q_OBJECT
public:
    ModaleChiudi(Controlli& c, bool inPagina, QWidget* genitore = nullptr);

private:
    void ridisegna();

    Controlli& c_;
    bool inPagina_;
    QWidget* corpo_ = nullptr;
};

}  // namespace velto
