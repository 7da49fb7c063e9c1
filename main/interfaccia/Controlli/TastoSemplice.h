#pragma once
// A plain text button with no chrome: its title in "Semi" 13 in the palette's
// ink, dimmed while disabled. The report's links ("Vedi tutto…", "Apri
// Impostazioni › Rete") are such buttons.
#include <QAbstractButton>

namespace velto {

class TastoSemplice final : public QAbstractButton {
    Q_OBJECT
public:
    explicit TastoSemplice(const QString& titolo, QWidget* genitore = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
};

}  // namespace velto
