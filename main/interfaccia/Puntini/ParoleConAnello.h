#pragma once
// Words a view draws itself (a figure, a caption) that tell how a task ended:
// the stop around them takes the keyboard that waited on the task, draws its
// ring clear of them and is read as what they say, so a screen reader hears
// the outcome first; the next control is one Tab away.
#include <QWidget>

namespace velto {

class ParoleConAnello final : public QWidget {
    Q_OBJECT
public:
    // `parole` becomes the stop's child, with room for the ring around it.
    explicit ParoleConAnello(QWidget* parole, QWidget* genitore = nullptr);
    QWidget* parole() const { return parole_; }
    // Whether the words tell an end now: a caption that shows other words at
    // rest is a stop only while it shows an outcome. Called once the words are
    // set, it names the stop by them.
    void impostaFine(bool fine);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QWidget* parole_;
};

}  // namespace velto
