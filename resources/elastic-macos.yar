// Velto's own stand-in for the Elastic rules for macOS, used until the rules
// updater installs the real file. Written for Velto from public descriptions;
// the person reads their names, so each is named for what it finds.

rule Velto_Python_Shell_Remota
{
    meta:
        description = "Copione Python che apre una shell a un computer remoto"
        threat_name = "Velto.Trojan.ShellRemota"
    strings:
        $socket = "socket.socket(" ascii
        $connetti = ".connect((" ascii
        $dup = "os.dup2(" ascii
        $shell = /["']\/bin\/(ba|z)?sh["']\s*,\s*["']-i["']/
    condition:
        filesize < 256KB and all of them
}

rule Velto_Servizio_Da_Cartella_Temporanea
{
    meta:
        description = "Servizio all'avvio che lancia un programma da una cartella temporanea"
        threat_name = "Velto.Trojan.Persistenza"
    strings:
        $plist = "<key>ProgramArguments</key>" ascii
        $sempre = "<key>RunAtLoad</key>" ascii
        $tmp = /<string>\/(private\/)?tmp\/[^<]{1,200}<\/string>/
        $condivisa = /<string>\/Users\/Shared\/\.[^<]{1,200}<\/string>/
    condition:
        filesize < 64KB and $plist and $sempre and ($tmp or $condivisa)
}

rule Velto_Decodifica_Ed_Esegue
{
    meta:
        description = "Copione che decodifica ed esegue codice nascosto"
        threat_name = "Velto.Trojan.Decodifica"
    strings:
        $b64 = /base64\s+(-d|-D|--decode)\s*\|\s*(ba|z)?sh\b/
        // A long payload handed to the decoder; it starts with the command
        // that prints it, so the engine looks only where that word stands.
        $lungo = /(echo|printf)\s+(-[a-z]+\s+)?["']?[A-Za-z0-9+\/]{400}/
    condition:
        filesize < 512KB and uint16(0) == 0x2123 and $b64 and $lungo
}
