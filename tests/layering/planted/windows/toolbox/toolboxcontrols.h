#pragma once
// The tool box's folder of the planted tree; its own controls are allowed here.
struct ToolBoxControls
{
};
