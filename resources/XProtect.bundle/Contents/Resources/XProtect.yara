// Velto's own base rules, used where the system keeps no malware-rule bundle
// of its own. Written for Velto from public descriptions of each threat.

private rule Velto_MachO
{
    condition:
        uint32(0) == 0xfeedfacf or uint32(0) == 0xfeedface or
        uint32(0) == 0xbebafeca or uint32(0) == 0xcffaedfe
}

private rule Velto_ELF
{
    condition:
        uint32(0) == 0x464c457f
}

// The anti-virus test file of the European Institute for Computer Antivirus
// Research: harmless by design, recognised by every scanner.
rule EICAR
{
    meta:
        description = "File di prova EICAR (innocuo)"
    strings:
        $prova = "X5O!P%@AP[4\\PZX54(P^)7CC)7}$EICAR-STANDARD-ANTIVIRUS-TEST-FILE!$H+H*"
    condition:
        $prova at 0 and filesize <= 128
}

// A Mach-O program that asks for the login password through a fake system
// dialog and reads the browsers' and wallets' stores: the habit of the
// "stealer" families sold as a service for macOS since 2023.
rule Velto_MachO_Ladro_Password
{
    meta:
        description = "Programma che ruba password e portafogli"
    strings:
        $dialogo = "display dialog" ascii
        $nascosto = "with hidden answer" ascii
        $portachiavi = "login.keychain-db" ascii
        $chrome = "Google/Chrome" ascii
        $wallet1 = "Exodus" ascii
        $wallet2 = "Electrum" ascii
    condition:
        Velto_MachO and $dialogo and $nascosto and $portachiavi and ($chrome or any of ($wallet*))
}

// A Mach-O program that mines cryptocurrency: a mining-pool address and the
// miner's own options inside a program.
rule Velto_MachO_Minatore
{
    meta:
        description = "Programma che mina criptovalute di nascosto"
    strings:
        $pool = "stratum+tcp://" ascii
        $pool_tls = "stratum+ssl://" ascii
        $algo = "--donate-level" ascii
        $cpu = "randomx" ascii nocase
    condition:
        Velto_MachO and any of ($pool*) and ($algo or $cpu)
}

// A Linux program (ELF) that mines cryptocurrency: a mining-pool address and
// the miner's own options inside the program, the payload of most attacks on
// exposed Linux machines.
rule Velto_Linux_Minatore
{
    meta:
        description = "Programma che mina criptovalute di nascosto"
    strings:
        $pool = "stratum+tcp://" ascii
        $pool_tls = "stratum+ssl://" ascii
        $algo = "--donate-level" ascii
        $cpu = "randomx" ascii nocase
        $cn = "cryptonight" ascii nocase
    condition:
        Velto_ELF and any of ($pool*) and ($algo or $cpu or $cn)
}
