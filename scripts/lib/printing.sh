# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by scripts: a private print scheduler (cupsd) for the printing
# tests, with a PDF printer as its default destination. Its configuration,
# spool, cache and logs live in a temporary folder and it listens only on a
# socket there (reachable by root and group lp only); CUPS_SERVER points the program and the lp tools at it, so a
# scheduler of the system and its queues are left alone. Only what was
# started here is stopped, by process id.
#
# Exported for the tests:
#   CUPS_SERVER            the private scheduler's socket
#   AERIMON_CUPS_SPOOL     its spool folder (job documents d<job>-001 stay there)
#   AERIMON_CUPS_PRINTER   the name of the PDF printer, the default destination
# and, to a script that sources this file, aerimon_printing_pid: the
# scheduler's process id (a test may stop and continue that process, and no
# other).

aerimon_printing_pid=
aerimon_printing_dir=
aerimon_printing_saved_server=

# start_printing: starts the scheduler and adds the printer. When it cannot
# (not root, cupsd or the PDF driver missing, the scheduler failing) it says
# so and leaves the environment as it was, without AERIMON_CUPS_SPOOL: the
# printing tests then fail with that reason while the others still run.
start_printing() {
  if [ "$(id -u)" -ne 0 ] || ! command -v cupsd >/dev/null 2>&1; then
    echo "aerimon: no private print scheduler (needs root and cupsd); printing tests will fail" >&2
    return 0
  fi
  local ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
  if [ ! -f "$ppd" ]; then
    echo "aerimon: $ppd missing (printer-driver-cups-pdf); printing tests will fail" >&2
    return 0
  fi
  local dir
  dir=$(mktemp -d /tmp/aerimon-cups.XXXXXX) || return 0
  # Only root and the scheduler's filters (group lp) may reach the socket.
  chgrp lp "$dir" && chmod 710 "$dir" || chmod 700 "$dir"
  mkdir -p "$dir/etc/ppd" "$dir/spool/tmp" "$dir/cache" "$dir/state/certs" "$dir/log"
  chmod 710 "$dir/spool"
  chmod 1770 "$dir/spool/tmp"
  chgrp lp "$dir/spool" "$dir/spool/tmp" 2>/dev/null || true
  cat >"$dir/etc/cups-files.conf" <<CONF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
DocumentRoot /usr/share/cups/doc-root
SystemGroup root
FileDevice Yes
CONF
  cat >"$dir/etc/cupsd.conf" <<CONF
Listen $dir/cups.sock
Browsing No
WebInterface No
DefaultAuthType Basic
LogLevel warn
PreserveJobFiles Yes
PreserveJobHistory Yes
MaxJobs 0
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit CUPS-Add-Modify-Printer CUPS-Delete-Printer CUPS-Add-Modify-Class CUPS-Delete-Class CUPS-Set-Default CUPS-Accept-Jobs CUPS-Reject-Jobs Pause-Printer Resume-Printer>
    AuthType Default
    Require user @SYSTEM
    Order deny,allow
  </Limit>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  chmod 640 "$dir/etc/"*.conf
  cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
  aerimon_printing_pid=$!
  aerimon_printing_dir=$dir
  aerimon_printing_saved_server=${CUPS_SERVER-}
  export CUPS_SERVER="$dir/cups.sock"
  local i
  for i in $(seq 1 100); do
    lpstat -r 2>/dev/null | grep -q 'scheduler is running' && break
    sleep 0.1
  done
  if ! lpstat -r 2>/dev/null | grep -q 'scheduler is running'; then
    echo "aerimon: the private print scheduler did not start:" >&2
    cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null
    stop_printing
    return 0
  fi
  export AERIMON_CUPS_SPOOL="$dir/spool"
  export AERIMON_CUPS_PRINTER=aerimon-pdf
  # The CUPS-PDF driver, but the job's output goes to /dev/null: the cups-pdf
  # backend would write into the submitting user's ~/PDF and log under
  # /var/log/cups, outside this folder. What the tests read is the job's own
  # document, kept in the spool folder.
  # (lpadmin warns that printer drivers are deprecated; keep that in the log.)
  lpadmin -p "$AERIMON_CUPS_PRINTER" -v file:///dev/null -E -P "$ppd" 2>>"$dir/log/lpadmin.out" &&
    lpadmin -d "$AERIMON_CUPS_PRINTER" 2>>"$dir/log/lpadmin.out" || {
    echo "aerimon: could not add the PDF printer to the private scheduler:" >&2
    cat "$dir/log/lpadmin.out" >&2
    stop_printing
    return 0
  }
}

# stop_printing: stops the scheduler started above and removes its folder.
stop_printing() {
  if [ -n "$aerimon_printing_pid" ]; then
    kill "$aerimon_printing_pid" 2>/dev/null || true
    wait "$aerimon_printing_pid" 2>/dev/null || true
  fi
  if [ -n "$aerimon_printing_dir" ]; then rm -rf "$aerimon_printing_dir"; fi
  if [ -n "$aerimon_printing_dir" ]; then
    if [ -n "$aerimon_printing_saved_server" ]; then
      export CUPS_SERVER=$aerimon_printing_saved_server
    else
      unset CUPS_SERVER
    fi
    unset AERIMON_CUPS_SPOOL AERIMON_CUPS_PRINTER
  fi
  aerimon_printing_pid=
  aerimon_printing_dir=
}
