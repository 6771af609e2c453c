#!/bin/sh
# A re-run that never ends: the server must kill it at its time budget.
exec sleep 3600
