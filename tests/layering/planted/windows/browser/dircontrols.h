#pragma once
// The browser's folder of the planted tree; its own controls are allowed here.
struct DirControls
{
};
