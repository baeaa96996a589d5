#pragma once

// Code-point counting is a text rule; this name stays for existing includes.
#include "core/text/CodePoints.h"
