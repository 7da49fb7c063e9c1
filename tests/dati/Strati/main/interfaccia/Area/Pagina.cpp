#include "interfaccia/Area/Pagina.h"

#include <QWidget>
#include <mntent.h>
#include <yara.h>

#include "motore/Area/Misura.h"
