#pragma once

// The framework's GUI machinery for the cases that build components, with a home folder of
// its own so that the user's settings play no part; made the first time such a case runs, so
// the engine cases never pay for it, and ended by the bench's main.
void initialiseEditorFramework();
void releaseEditorFramework();

// A first member (or base) for a fixture whose other members are components: the framework is
// up before any of them is built.
struct EditorFrameworkFirst
{
    EditorFrameworkFirst() { initialiseEditorFramework(); }
};
