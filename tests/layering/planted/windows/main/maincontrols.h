#pragma once
// The main window's folder of the planted tree; its own controls are allowed here.
struct MainControls
{
};
