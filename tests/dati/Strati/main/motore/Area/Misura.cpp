#include "motore/Area/Misura.h"

#include <sys/statvfs.h>
#include <QString>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <vector>

#include "interfaccia/Area/Pagina.h"
#include "piattaforma/Volume.h"

// #include <linux/fs.h> in a comment is no include
const char* const tabella = "/proc/mounts";

#include "motore/Bassa/Base.h"
