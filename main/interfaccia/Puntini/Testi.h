#pragma once
// The kit's small text views: the upper-case label `Etichetta`, the grey
// caption `Didascalia`, the hair-line rule `Filo` and the byte figure
// `CifraContata`, which counts through every size when it animates.
#include <QColor>
#include <QWidget>

#include <cstdint>
#include <optional>

class QVariantAnimation;

namespace velto {

class Cifra;

class Etichetta final : public QWidget {
    Q_OBJECT
public:
    explicit Etichetta(const QString& testo, std::optional<QColor> colore = std::nullopt, QWidget* genitore = nullptr);
    QString testoMostrato() const { return testo_.toUpper(); }
    // For labels whose words follow a state (a bar's current step).
    void impostaTesto(const QString& testo);
    void impostaColore(std::optional<QColor> colore);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    static QFont font();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString testo_;
    std::optional<QColor> colore_;
};

class Didascalia final : public QWidget {
    Q_OBJECT
public:
    Didascalia(const QString& testo, int righe = 1, std::optional<QColor> colore = std::nullopt,
               QWidget* genitore = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return righe_ >= 2; }
    int heightForWidth(int larghezza) const override;
    // The lines as drawn at a width (the last one elided when cut).
    QStringList righeA(double larghezza) const;
    // For captions that follow a state; absent colour: the kit's caption grey.
    void imposta(const QString& testo, std::optional<QColor> colore);
    const QString& testo() const { return testo_; }
    const std::optional<QColor>& colore() const { return colore_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QString testo_;
    int righe_;
    std::optional<QColor> colore_;
    // The lines it takes at the width it was last given (one before any).
    int righeMostrate_ = 1;
};

class Filo final : public QWidget {
    Q_OBJECT
public:
    explicit Filo(QWidget* genitore = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

class CifraContata final : public QWidget {
    Q_OBJECT
public:
    CifraContata(double byte, QString dopo, double misura, QWidget* genitore = nullptr);
    void impostaByte(double byte);
    // Counts from the bytes shown now to `byte`, through every intermediate count.
    void animaA(double byte, int durataMs);
    double byte() const { return byte_; }
    Cifra* cifra() const { return cifra_; }

private:
    QString dopo_;
    double byte_ = 0;
    Cifra* cifra_;
    QVariantAnimation* animazione_ = nullptr;
};

}  // namespace velto
