#pragma once
// Each fault the layering checks look for, once, so that each check is seen
// to catch it. Never compiled.
#include "windows/main/maincontrols.h"

#include <functional>

struct Planted
{
    std::function<void()> callback;
    MainControls *controls = nullptr;
};
