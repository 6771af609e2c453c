#!/bin/sh
# A re-run that crashes: the server must refuse the replay and carry on.
kill -SEGV $$
