#pragma once
// What the page tests look for: a picture of the page (kept in the folder
// VELTO_FOTO_PROVE names, when set), a text among its labels, a button by its title.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "interfaccia/AppDiProva.h"
#include "interfaccia/Puntini/Aspetto.h"

namespace velto::prova {

inline void fotografa(QWidget& w, const std::string& nome, int altezza = 900) {
    w.resize(720, altezza);
    w.show();
    ASSERT_TRUE(vistaFerma(w));
    const QImage immagine = w.grab().toImage();
    ASSERT_FALSE(immagine.isNull());
    if (const char* cartella = std::getenv("VELTO_FOTO_PROVE"))
        immagine.save(QString::fromStdString(std::string(cartella) + "/" + nome + ".png"));
}

// The page light and then dark, on the scheme's background as the window
// paints it, kept as "<nome>-chiaro.png" and "<nome>-scuro.png"; the page is
// left light, each picture once the page has rebuilt itself for its scheme.
inline void fotografaChiaroEScuro(QWidget& w, const std::string& nome) {
    w.setAutoFillBackground(true);
    for (const Schema s : {Schema::chiaro, Schema::scuro}) {
        QPalette p = w.palette();
        p.setColor(QPalette::Window, qColore(Inchiostri::per(s).fondo));
        w.setPalette(p);
        impostaSchema(&w, s);
        if (w.isVisible()) {
            ASSERT_TRUE(vistaFerma(w));
        } else {
            smaltisciEventi();
        }
        const QImage immagine = w.grab().toImage();
        ASSERT_FALSE(immagine.isNull());
        if (const char* cartella = std::getenv("VELTO_FOTO_PROVE"))
            immagine.save(QString::fromStdString(std::string(cartella) + "/" + nome +
                                                 (s == Schema::chiaro ? "-chiaro" : "-scuro") + ".png"));
    }
    impostaSchema(&w, Schema::chiaro);
}

inline bool haTesto(const QWidget& w, const QString& testo) {
    for (const QLabel* l : w.findChildren<QLabel*>())
        if (l->text() == testo) return true;
    return false;
}

inline QAbstractButton* tasto(const QWidget& w, const QString& titolo) {
    return w.findChild<QAbstractButton*>(titolo);
}

}  // namespace velto::prova
