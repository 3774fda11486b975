/*
 * Gives the EGA drawing driver's shared state its storage and defaults.
 */
#include "ega/ega_driver.h"

EgaDriverState egaDriver;
