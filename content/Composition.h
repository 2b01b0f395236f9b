#pragma once
// The composition root: what ties the layers together before the first frame. ComposeClient() installs the
// builder of The's managers and every layer's hooks into the layers below it. StartClient() runs it; so do the
// test and benchmark programs before their first case. Running it again changes nothing.

void ComposeClient();
