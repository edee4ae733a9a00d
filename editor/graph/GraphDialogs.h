#pragma once
// The editor's dialogs: their classes registered for their resources, and the hooks through which the
// drawing window, the picture object and the component library open them.
void RegisterGraphDialogs();
