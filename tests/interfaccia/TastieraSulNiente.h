#pragma once
// Every moment a test's window leaves the keyboard on nothing: the window is
// active and no control of it takes the keys (Tab, the arrows, Escape and the
// window's shortcuts then do nothing a person can follow). A control taken off
// and handed on within the events already posted (a rebuild giving it back,
// the page owed it) is no such moment; one still without a control once
// those events are done is, at any step of a state, a running task's included.
#include <QMetaObject>
#include <QTimer>

#include <string>
#include <vector>

namespace velto::prova {

class TastieraSulNiente {
public:
    TastieraSulNiente();
    ~TastieraSulNiente();
    TastieraSulNiente(const TastieraSulNiente&) = delete;
    TastieraSulNiente& operator=(const TastieraSulNiente&) = delete;

    // What had the keyboard last before each such moment, with the window's name.
    const std::vector<std::string>& momenti() const { return momenti_; }
    // Read now as well: the keyboard on nothing at this very step.
    void leggiAdesso();

private:
    void leggi();

    std::vector<std::string> momenti_;
    std::string ultimo_ = "nothing yet";
    QMetaObject::Connection cambi_;
    QTimer quiete_;
};

}  // namespace velto::prova
