/*
 * Holds the program's one set of passport steps, empty until assigned.
 */
#include "online/PassportSteps.h"

TPassportSteps PassportSteps;
