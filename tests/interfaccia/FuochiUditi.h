#pragma once
// What a screen reader hears of the keyboard while a test runs: every word
// that the keyboard is now on an element, as the bridge would pass it on. The
// offscreen platform has no bridge, and Qt then sends no accessibility events
// at all; the words are heard where Qt would send them: each focus change to
// a widget, and each clearing of the focus off one in the active window, which
// Qt tells as a word on the control it leaves (unless Velto holds that word
// back, as its filter does for the bridge), and each drawn control a view announces.
#include <QAccessible>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace velto::prova {

struct FuocoUdito {
    QPointer<QWidget> vista;   // the widget the word came from
    int elemento = -1;         // its drawn control, or -1 for the widget itself
    QString nome;              // what the screen reader reads
    bool avanzamento = false;  // it told a running task's progress, when heard
    bool fine = false;         // it told how a task ended, when heard (its widget may be rebuilt since)
};

// Hears from its making to its end; one at a time.
class FuochiUditi {
public:
    FuochiUditi();
    ~FuochiUditi();
    FuochiUditi(const FuochiUditi&) = delete;
    FuochiUditi& operator=(const FuochiUditi&) = delete;

    const std::vector<FuocoUdito>& uditi() const { return uditi_; }
    // The words heard from here on only.
    void dimentica() { uditi_.clear(); }
    // "«name» (class)" for each, for a failure's message.
    std::string elenco() const;
    // Read once the key's events are done: the last word heard is on the
    // control that holds the keyboard now. A word on a copy gone since, or on
    // a control the keyboard has silently left, leaves a screen reader on
    // something no longer there. Empty when it holds (or nothing was heard), else the fault.
    std::string lasciatoAltrove() const;

private:
    std::vector<FuocoUdito> uditi_;
    QMetaObject::Connection cambi_;
    std::function<void(QWidget*, int, const QString&)> primaElementi_;
};

// The name a screen reader reads for a heard word, with its widget's kind.
std::string descrivi(const FuocoUdito& f);

}  // namespace velto::prova
