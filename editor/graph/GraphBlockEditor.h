#pragma once
// The block item editor's view of the editor module (editor/blocks/BlockEditorHost.h).
void InstallGraphBlockEditorHost();
void RemoveGraphBlockEditorHost();
