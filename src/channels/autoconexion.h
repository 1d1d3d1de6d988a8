#ifndef TARVELA_AUTOCONEXION_H
#define TARVELA_AUTOCONEXION_H

class DatosRed;

// Connects the logical channels to physical channels by name, after dropping every connection.
// A logical channel "TA_1" is the node's initial 't', then the channel letters ('a'), then "_"
// and n = 1: it takes the (n+1)-th channel, counted over the nodes whose name starts with 't',
// whose name has the letters in order, each either at the current place or at the start of the
// next word, the last one in the last word. A suffix that is not all digits counts as 0; one too
// large for any network matches nothing. Only ASCII letters are folded to lower case.
void AutoConectar(DatosRed& red);

#endif
