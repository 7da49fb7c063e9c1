#pragma once
// A plain dotted-border button for the privacy and remedies pages until the
// kit's own buttons arrive: a title, filled or not, a fixed width.
#include <QAbstractButton>

namespace velto {

class TastoProvvisorio final : public QAbstractButton {
    Q_OBJECT
public:
    TastoProvvisorio(const QString& titolo, bool pieno, int larghezza, QWidget* genitore = nullptr);
    // 8 points per character plus 36, at least 110.
    static int larghezzaPer(const QString& titolo);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool pieno_;
    int larghezza_;
};

}  // namespace velto
