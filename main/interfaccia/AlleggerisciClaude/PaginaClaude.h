#pragma once
// Hands the main window the Claude chats window, which covers the page while
// the panel is open, and lets the AI-junk page open it.
namespace velto {

void registraPaginaClaude();

}  // namespace velto
