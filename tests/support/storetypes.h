#pragma once

#include "cfgpararr.h"
#include "cfgparm.h"
#include "cfgparn.h"
#include "cfgparvalarr.h"
#include "ctviewtext.h"

// The parameter classes of the store, by the type their UIDs carry.
using Num = CfgParN<unsigned short, 0x2000000>;
using Mask16 = CfgParM<unsigned short, 0x5000000>;
using Mask32 = CfgParM<unsigned long, 0x6000000>;
using Values = CfgParValArr<unsigned short, 16, 0x8000000>;
using Background = CfgParArr<unsigned short, 3, 0x9000000>;
using Colour = CfgParM<unsigned short, 0xA000000>;
using View = CfgParArr<CtViewText, 16, 0xB000000>;
