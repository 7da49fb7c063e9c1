/*
 * Examines and renames directory entries relative to open folder descriptors.
 */
#include "piattaforma/VoceDiCartella.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>

namespace velto {

std::optional<StatoVoce> esaminaVoce(int cartella, const std::string& nome) {
    struct statx sx {};
    // A link is described itself, not its target, and no automount is triggered. An empty name
    // examines the descriptor `cartella` itself.
    const int flag = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | (nome.empty() ? AT_EMPTY_PATH : 0);
    if (::statx(cartella, nome.c_str(), flag, STATX_TYPE | STATX_INO | STATX_MNT_ID | STATX_BLOCKS | STATX_NLINK | STATX_UID, &sx) != 0)
        return std::nullopt;
    StatoVoce s;
    s.cartella = S_ISDIR(sx.stx_mode);
    s.dispositivo = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    s.inode = sx.stx_ino;
    // stx_mask tells which fields were really filled in; the mount ID is stored only when it was.
    if (sx.stx_mask & STATX_MNT_ID) s.montaggio = sx.stx_mnt_id;
    // A hard-linked file keeps its blocks until its last name goes.
    const bool ultimoNome = s.cartella || !(sx.stx_mask & STATX_NLINK) || sx.stx_nlink <= 1;
    // stx_blocks counts units of 512 bytes whatever the file system's block size: 8 blocks are
    // 4096 bytes.
    if ((sx.stx_mask & STATX_BLOCKS) && ultimoNome) s.liberabile = static_cast<std::int64_t>(sx.stx_blocks) * 512;
    s.proprietario = sx.stx_uid;
    return s;
}

int rinominaSenzaSostituire(int da, const std::string& nome, int a, const std::string& nuovo) {
    // An existing `nuovo` is left alone and gives EEXIST, with no gap between check and rename.
    return ::renameat2(da, nome.c_str(), a, nuovo.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
}

}  // namespace velto
