#pragma once
// The census: recounts living's total and kind counts from its all list and sets each kind's
// maximum and mean age. Runs only at the end of a breeding pass that joined newborns.
void takeCensus();
