#pragma once
// The computer's play as player 1 against the human. While the stock lasts it
// leads a random card and answers by fixed rules; once the stock is empty it
// searches every remaining line to the end of the round (SearchBestCard),
// reading the human's hand.

// The slot (1..6) the computer would lead from Game.Hands[1]; 0 when it holds
// no card.
int ChooseLeadSlot();
// The slot (1..6) the computer would answer Game.TableCard[2] with; 0 when it
// holds no card or nothing has been led.
int ChooseAnswerSlot();

// Choose and play player 1's lead / answer. The move goes through the same
// checks as every other source of moves; false when it was not played.
bool ChooseLeadCard();
bool ChooseAnswerCard();

// The computer's turn on a timer tick: leads when it won the last trick
// (Leader "co"), else answers the human's card. False when it is not its turn.
bool ComputerMove();
