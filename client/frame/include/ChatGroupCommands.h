// The main window's chat-group commands: creating a group and managing the groups, when the room allows it.
#pragma once

class VMainFrame;

void OpenCreateChatGroup(VMainFrame& frame);
void OpenManageChatGroup(VMainFrame& frame);
