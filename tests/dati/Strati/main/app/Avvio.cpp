#include <QApplication>
#include <unistd.h>

#include "app/Avvio.h"
#include "interfaccia/Area/Pagina.h"
