#pragma once
// The cache sources of the analysis, for the table of sources.
#include "motore/Analisi/Sorgenti/CacheCompilatori.h"
#include "motore/Analisi/Sorgenti/CacheServizi.h"
#include "motore/Analisi/Sorgenti/CacheUtente.h"
#include "motore/Analisi/Sorgenti/Contenitori.h"
#include "motore/Analisi/Sorgenti/SupportoApp.h"
