#pragma once
// The Claude app's rows in the general check's result: what it holds in
// memory with its chats, and the idle chats when there are any.
#include <cstdint>
#include <string>
#include <vector>

#include "motore/Finestra/ModelloControllo.h"
#include "motore/SpazzaturaAI/StatoClaude.h"

namespace velto {

std::vector<RigaRisultato> righeChatClaude(const StatoClaude& stato);

// A chat's memory in the memory style; a count past the largest signed
// 64-bit value is written as that value.
std::string testoMemoria(std::uint64_t byte);

}  // namespace velto
