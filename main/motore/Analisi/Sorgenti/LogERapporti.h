#pragma once
// Old logs and crash reports of the apps, of the user and of the system.
namespace velto {

class AnalisiProfonda;

// Up to four items of the group "Log e rapporti di errore".
void guardaLog(AnalisiProfonda& analisi);

}  // namespace velto
